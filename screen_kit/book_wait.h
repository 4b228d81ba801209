#pragma once

class ClarquentDoc;

// Every change of `doc` runs under a progress dialog over the window the user works in, shown
// only once the change has run half a second, so every window repaints and takes 取消 meanwhile:
// "正在保存,请稍候" while the change's statements run (取消 stops the running statement and rolls
// the whole change back), and "数据库正被另一个程序写入,正在等待" while it waits for the
// book's write lock another program holds (取消 refuses the change). The program sets this
// once, when its document is made.
void wait_with_window_alive(ClarquentDoc& doc);
