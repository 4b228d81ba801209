#pragma once

class ClarquentDoc;

// A change of `doc` that finds the book's write lock held by another program waits under a
// progress dialog ("数据库正被另一个程序写入,正在等待", shown after half a second) over the window
// the user works in, so every window repaints and takes 取消 meanwhile; 取消 refuses the change.
// The program sets this once, when its document is made.
void wait_with_window_alive(ClarquentDoc& doc);
