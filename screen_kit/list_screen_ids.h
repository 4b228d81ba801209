#pragma once

// The control ids that the list screens' templates share (and the user dialogs use alike).
namespace list_screen_ids {
constexpr int name_edit = 1000;
constexpr int list = 1003;
constexpr int add_button = 1004;
constexpr int query_button = 1005;
constexpr int delete_button = 1006;
constexpr int modify_button = 1063;
} // namespace list_screen_ids
