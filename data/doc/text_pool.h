#pragma once

#include "platform/ado/variant.h"

#include <QSet>
#include <QString>

// The texts of one load, each distinct text kept once. Movement rows repeat their reference
// texts (material, unit, category, supplier, project, ...) row after row; a QString copy shares
// its buffer, so every row that names the same text holds one buffer between them.
class text_pool {
public:
    // The cell as variant_to_string reads it, shared with every equal text read before.
    QString text(const ado::variant& value);

private:
    QSet<QString> m_texts;
};
