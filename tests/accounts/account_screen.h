#pragma once

// What the account screen tests share: a database with projects and categories, the screen
// fixture, PDF and screenshot helpers.

#include "account_book.h"
#include "support/screen_test.h"

#include "data/records/jgshipin_type.h"
#include "data/records/jgxiangmu_info.h"

#include "support/text_fit_check.h"
#include "support/xlsx_readback.h"
#include "support/shot_file.h"

#include "platform/sheet/file_opener.h"

#include "reports/engine/views/qzv_page_preview.h"
#include "reports/engine/views/report_view.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>

#include <limits>

class account_screen : public screen_test {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(set_up_screens(conn));
        for (const QString& name : {QStringLiteral("一食堂"), QStringLiteral("一食堂二部")}) {
            jgxiangmu_info p;
            p.name = name;
            p.xuesheng_num = 100;
            p.price = 8;
            ASSERT_EQ(doc.add_xiangmu_info(&p), result_ok);
        }
        jgshipin_type type;
        type.name = QStringLiteral("粮油");
        ASSERT_EQ(doc.add_shipin_type(&type), result_ok);
    }
    void TearDown() override
    {
        sheet::set_file_opener({});
        tear_down_screens();
    }

    // Presses an export button with the workbook going to the test's folder; the first sheet
    // of the workbook opened, as openpyxl reads it back (empty when none was opened).
    QJsonObject export_and_read(report_view& v, int button)
    {
        QStringList opened;
        sheet::set_file_opener([&opened](const QString& file) {
            opened << file;
            return true;
        });
        v.set_export_folder(dir.path());
        click(v.form(), button);
        sheet::set_file_opener({});
        if (opened.size() != 1)
            return {};
        exported_file = QFileInfo(opened[0]).fileName();
        return read_xlsx(opened[0]);
    }
    // The name of the workbook export_and_read opened last.
    QString exported_file;

    // A figure as a number, NaN when the cell holds no number.
    static double number(const QJsonObject& sheet, const QString& a1)
    {
        return sheet[QStringLiteral("cells")].toObject()[a1].toObject()[QStringLiteral("value")].toDouble(
            std::numeric_limits<double>::quiet_NaN());
    }
    static QString number_format(const QJsonObject& sheet, const QString& a1)
    {
        return sheet[QStringLiteral("cells")].toObject()[a1].toObject()[QStringLiteral("format")].toString();
    }
    // A date cell's day as "yyyy-mm-dd"; empty when the cell holds no date.
    static QString day(const QJsonObject& sheet, const QString& a1)
    {
        return sheet[QStringLiteral("cells")].toObject()[a1].toObject()[QStringLiteral("value")]
            .toObject()[QStringLiteral("date")].toString().left(10);
    }
    static QString cell(const QJsonObject& sheet, const QString& a1)
    {
        return sheet[QStringLiteral("cells")].toObject()[a1].toObject()[QStringLiteral("value")].toVariant().toString();
    }

    static QString label_text(report_view& v, int id) { return v.control<QLabel>(id)->text(); }
    static bool enabled(report_view& v, int id) { return v.control<QWidget>(id)->isEnabled(); }

    // The texts shown since the last call.
    QStringList messages()
    {
        QStringList out;
        for (const ui::message& m : sink->messages)
            out << m.text;
        sink->messages.clear();
        return out;
    }

    // Pages and text of a PDF, read back with poppler's tools.
    static QString tool(const QString& program, const QStringList& args)
    {
        QProcess p;
        p.start(program, args);
        if (!p.waitForFinished(30000) || p.exitCode() != 0)
            return {};
        return QString::fromUtf8(p.readAllStandardOutput());
    }
    static int pdf_pages(const QString& file)
    {
        const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)"))
                           .match(tool(QStringLiteral("pdfinfo"), {file}));
        return m.hasMatch() ? m.captured(1).toInt() : -1;
    }
    static QString pdf_text(const QString& file)
    {
        return tool(QStringLiteral("pdftotext"), {file, QStringLiteral("-")})
            .normalized(QString::NormalizationForm_KC);
    }

    // The screen as shown, saved to the build tree to be looked at.
    static void screenshot(QWidget& view, const QString& name)
    {
        view.resize(1280, 900);
        view.show();
        const QString dir = QStringLiteral(STOREROOM_BINARY_DIR "/screenshots");
        QDir().mkpath(dir);
        save_shot(view.grab(), dir + u'/' + name + QStringLiteral(".png"));
        // The first page as it prints, and the preview's zooms: no figure, date or heading is cut.
        const auto* report = dynamic_cast<report_view*>(&view);
        const page_source* source = report ? report->preview()->source() : nullptr;
        if (!source || source->page_count() < 1)
            return;
        QImage page(source->page_size_px().toSize(), QImage::Format_RGB32);
        page.fill(Qt::white);
        {
            QPainter p(&page);
            source->draw_page(1, p, 1.0);
        }
        save_shot(page, dir + u'/' + name + QStringLiteral("_page.png"));
        for (const double zoom : {1.0, 1.45, 1.5})
            EXPECT_EQ(text_fit::cut_texts(*source, 1, zoom), std::string())
                << name.toStdString() << " at " << zoom;
    }

    ado::connection conn;
};
