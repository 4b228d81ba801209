#pragma once

// The rights the movement screens ask about, for the signed-in user.

// "可以修改删除数据" (0x80000000): 修改 and 删除 on the list screens.
bool user_may_change_movements();
// "物资入库" (0x8): the purchase dialog's automatic stock-in.
bool user_may_stock_in();
