/*
 * Makes a uniquely named directory under the system's temporary path.
 */
#include "support/temp_dir.h"

temp_dir::temp_dir() : m_dir(QDir::tempPath() + QStringLiteral("/storeroom-test-XXXXXX")) {}
