/*
 * Reads and writes the list of remembered sign-in names as a small XML file. Loading accepts any
 * element names and stops quietly on a missing or unreadable file. Saving rebuilds the whole
 * document, and remember_account decides which name is added.
 */
#include "shell/remembered_accounts.h"

#include "data/settings/app_globals.h"

#include <QDomDocument>
#include <QFile>
#include <QSaveFile>

QString remembered_accounts_path()
{
    return user_files_folder() + QStringLiteral("/old_user.xml");
}

void load_remembered_accounts(const QString& path, QStringList& names)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    QDomDocument doc;
    // A parse failure returns before anything is appended, so names keeps only what it held before
    // the call.
    if (!doc.setContent(&file))
        return;
    const QDomElement root = doc.documentElement();
    for (QDomNode child = root.firstChild(); !child.isNull(); child = child.nextSibling()) {
        for (QDomNode item = child.firstChild(); !item.isNull(); item = item.nextSibling()) {
            // A grandchild that is an element gives its text; a bare text node directly under a
            // child gives its value.
            if (item.isElement())
                names.append(item.toElement().text());
            else if (item.isCharacterData())
                names.append(item.nodeValue());
        }
    }
}

bool save_remembered_accounts(const QString& path, const QStringList& names)
{
    QDomDocument doc;
    QDomElement root = doc.createElement(QStringLiteral("登陆用户"));
    doc.appendChild(root);
    for (const QString& name : names) {
        QDomElement user = doc.createElement(QStringLiteral("用户"));
        root.appendChild(user);
        QDomElement item = doc.createElement(QStringLiteral("名字"));
        item.appendChild(doc.createTextNode(name));
        user.appendChild(item);
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // Indentation -1 writes no whitespace between elements, as the file format requires.
    file.write(doc.toByteArray(-1));
    // The target file is replaced only if every write succeeded; on failure the previous file
    // stays as it was.
    return file.commit();
}

void remember_account(QStringList& names, const QString& stored_name, const QString& typed_name)
{
    // For example, with "Admin" remembered, stored "Admin" and typed "admin", nothing is appended.
    if (names.contains(stored_name) || names.contains(typed_name))
        return;
    names.append(stored_name);
}
