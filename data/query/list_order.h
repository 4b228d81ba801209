#pragma once

// The order a list load gives its rows in: the table's key rising, or falling (the newest
// first, as the movement screens show them, so a screen can show the first rows while the
// rest are read).
enum class list_order { by_key, newest_first };
