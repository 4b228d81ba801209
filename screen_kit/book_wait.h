#pragma once

#include <functional>
#include <memory>

class ClarquentDoc;
class work_progress;

// Every change of `doc` runs under a progress dialog over the window the user works in, shown
// only once the change has run half a second, so every window repaints and takes 取消 meanwhile:
// "正在保存,请稍候" while the change's statements run (取消 stops the running statement and rolls
// the whole change back), and "数据库正被另一个程序写入,正在等待" while it waits for the
// book's write lock another program holds (取消 refuses the change). The program sets this
// once, when its document is made.
void wait_with_window_alive(ClarquentDoc& doc);

// The progress of a wait for a lock another program holds ("数据库正被另一个程序写入,正在等待",
// 取消 gives the wait up): what wait_with_window_alive sets, and what the start-up's upgrade of
// a server book reports its wait to before the document has any window to show it over.
std::function<std::unique_ptr<work_progress>()> book_lock_wait();
