#pragma once

#include "data/doc/record_rows.h"
#include "data/doc/list_select.h"
#include "data/listed_names.h"
#include "platform/ado/recordset.h"

#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

// The user types as stored, read in one query through their column table, each with its name
// as stored. A user's type is the one his stored type name means (meant_name), blanks at its
// ends or not: the sign-in and the user operations read it alike.
struct stored_user_types {
    std::vector<QString> names; // as stored
    std::vector<unsigned> words;

    // `source` runs a statement: a connection, or an operation of the data layer.
    template <class Source>
    explicit stored_user_types(Source& source)
    {
        ado::recordset rs = source.execute(list_select(u"user_type"));
        if (rs.eof())
            return;
        const user_type_reader reader(rs);
        for (; !rs.eof(); rs.move_next()) {
            const jguser_type type = read_keyed_row(reader, rs);
            names.push_back(type.stored_name);
            words.push_back(type.quanxian);
        }
    }

    // The permission word of the type `leibie` means; nothing when no type is listed so.
    std::optional<unsigned> rights_of(QStringView leibie) const
    {
        const int t = meant_name(names, leibie);
        return t < 0 ? std::nullopt : std::optional<unsigned>(words[std::size_t(t)]);
    }
};
