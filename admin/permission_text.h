#pragma once

#include <QString>
#include <QtGlobal>

#include <vector>

// The names of the bits a permission word holds, in the order of `order`, each followed by
// one blank; bits outside `order` are not named.
QString permission_names(quint32 word, const std::vector<quint32>& order);
