#pragma once

#include "data/convert.h"
#include "data/listed_names.h"
#include "platform/ado/recordset.h"

#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

// The user types as stored, names and permission words, read in one query. A user's type is
// the one his stored type name means (meant_name), blanks at its ends or not: the sign-in and
// the user operations read it alike.
struct stored_user_types {
    std::vector<QString> names;
    std::vector<unsigned> words;

    // `source` runs a statement: a connection, or an operation of the data layer.
    template <class Source>
    explicit stored_user_types(Source& source)
    {
        for (ado::recordset rs =
                 source.execute(QStringLiteral("SELECT name, quanxian FROM user_type"));
             !rs.eof(); rs.move_next()) {
            names.push_back(rs.collect_ref(u"name").text_payload());
            words.push_back(unsigned(variant_to_int(rs.collect_ref(u"quanxian"))));
        }
    }

    // The permission word of the type `leibie` means; nothing when no type is listed so.
    std::optional<unsigned> rights_of(QStringView leibie) const
    {
        const int t = meant_name(names, leibie);
        return t < 0 ? std::nullopt : std::optional<unsigned>(words[std::size_t(t)]);
    }
};
