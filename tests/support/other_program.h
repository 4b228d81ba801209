#pragma once

// A screen fixture run once on the file and once on the server, with another program's own
// connection to the same book, for the tests of rows that program saves while a screen has
// them listed.

#include "data/convert.h"
#include "data/doc/result_text.h"

#include "platform/ado/connection.h"
#include "platform/ado/recordset.h"

#include "support/book_place.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

template <typename Fixture>
class with_other_program : public Fixture, public ::testing::WithParamInterface<book_place> {
protected:
    book_place book() const override { return this->GetParam(); }

    void SetUp() override
    {
        Fixture::SetUp();
        if (this->IsSkipped() || this->HasFatalFailure())
            return;
        this->open_same_book(other);
    }

    // The first cell a statement returns as the other program reads it ("<none>": no row).
    QString stored(const QString& sql)
    {
        ado::recordset rs = other.execute(sql);
        return rs.eof() ? QStringLiteral("<none>") : variant_to_string(rs.collect_at(0));
    }
    // The lines of the one message shown, a refusal of a row changed meanwhile.
    QStringList refusal_lines()
    {
        const QStringList told = this->take_messages();
        EXPECT_EQ(told.size(), 1) << told.join(u'|').toStdString();
        EXPECT_TRUE(told.value(0).startsWith(text_changed_meanwhile)) << told.value(0).toStdString();
        return told.value(0).split(u'\n');
    }

    ado::connection other;
};
