#pragma once

#include <QString>
#include <QStringList>

// The account names that signed in before, kept in old_user.xml in the account's own folder:
// root "登陆用户", one "用户" per name holding one "名字" whose text is the name; no XML
// declaration, no whitespace between elements.

// The account's own folder (user_files_folder()) + "/old_user.xml".
QString remembered_accounts_path();

// Appends the text of every grandchild of the root, in document order, whatever the element
// names. A missing or malformed file appends nothing.
void load_remembered_accounts(const QString& path, QStringList& names);

// Replaces the file (atomically) with names in their order. False when it cannot be written.
bool save_remembered_accounts(const QString& path, const QStringList& names);

// After a sign-in: appends the account unless it is remembered already, either as the name the
// database holds or as typed. A database that matches names without regard to case would
// otherwise add one more entry each time the name is typed in another case. The stored form is
// the one appended.
void remember_account(QStringList& names, const QString& stored_name, const QString& typed_name);
