/*
 * Maps face names from templates and report pages to families installed here, first through a
 * fixed table of known names, then through fallbacks. template_font and screen_font both take
 * their face from installed_face_for, so the name a QFont gets always comes from that choice.
 */
#include "platform/fonts/face_map.h"

#include <QFontDatabase>
#include <QStringList>

#include <array>

namespace fonts {
namespace {

struct face_mapping {
    const char16_t* template_face;
    const char16_t* installed_face;
};

// Shared by the table and by the last named fallback in installed_face_for.
constexpr const char16_t* sans_face = u"Noto Sans CJK SC";

// Song faces map to the serif CJK face, hei faces and the Windows dialog faces to the sans
// one, kai faces to AR PL UKai.
constexpr std::array face_table{
    face_mapping{u"宋体", u"Noto Serif CJK SC"},
    face_mapping{u"新宋体", u"Noto Serif CJK SC"},
    face_mapping{u"SimSun", u"Noto Serif CJK SC"},
    face_mapping{u"NSimSun", u"Noto Serif CJK SC"},
    face_mapping{u"黑体", sans_face},
    face_mapping{u"SimHei", sans_face},
    face_mapping{u"微软雅黑", sans_face},
    face_mapping{u"Microsoft YaHei", sans_face},
    face_mapping{u"楷体_GB2312", u"AR PL UKai CN"},
    face_mapping{u"楷体", u"AR PL UKai CN"},
    face_mapping{u"KaiTi", u"AR PL UKai CN"},
    face_mapping{u"MS Shell Dlg", sans_face},
    face_mapping{u"MS Shell Dlg 2", sans_face},
    face_mapping{u"Microsoft Sans Serif", sans_face},
    face_mapping{u"Tahoma", sans_face},
    face_mapping{u"MS Sans Serif", sans_face},
};

bool installed(const QString& family)
{
    // Case-insensitive, like the table lookup; the family list is fetched anew on each call.
    return QFontDatabase::families().contains(family, Qt::CaseInsensitive);
}

} // namespace

QString installed_face_for(const QString& template_face)
{
    for (const auto& m : face_table) {
        if (template_face.compare(QString::fromUtf16(m.template_face), Qt::CaseInsensitive) == 0) {
            const QString face = QString::fromUtf16(m.installed_face);
            if (installed(face))
                return face;
            // The first matching row decides, so a mapped face that is not installed ends the
            // search and the name itself is tried next. Example: "simsun" gives Noto Serif CJK SC
            // if present, else SimSun, else the sans face, else the system font.
            break;
        }
    }
    if (installed(template_face))
        return template_face;
    const QString sans = QString::fromUtf16(sans_face);
    if (installed(sans))
        return sans;
    return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
}

QFont template_font(const QString& template_face, int points)
{
    QFont font(installed_face_for(template_face));
    // A size of zero or below becomes 8 points.
    font.setPointSize(points > 0 ? points : 8);
    return font;
}

QFont screen_font()
{
    QFont font(installed_face_for(QStringLiteral("MS Shell Dlg")));
    font.setPixelSize(12);
    return font;
}

} // namespace fonts
