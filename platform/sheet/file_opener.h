#pragma once

#include <QString>

#include <functional>

namespace sheet {

// Opens a saved file with the desktop's default program for its type. Returns false when no
// program could be started. The default opener asks the desktop (QDesktopServices, which runs
// xdg-open here) and needs a QGuiApplication; tests install their own, as with the message
// sink.
using file_opener = std::function<bool(const QString& file)>;

void set_file_opener(file_opener opener); // an empty opener restores the default
bool open_file(const QString& file);

} // namespace sheet
