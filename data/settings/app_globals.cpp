/*
 * Defines the data layer's process-wide globals and the file paths derived from app_dir.
 * init_app_data must run before the document or connection is used, because it creates both and
 * wires them together. The settings file always sits in app_dir, while the password file follows
 * user_files_folder.
 */
#include "data/settings/app_globals.h"

#include "data/clarquent_doc.h"

#include <iterator>

jgdb_settings db_settings;
std::unique_ptr<ado::connection> db_connection;
ClarquentDoc* data_doc = nullptr;
QString app_dir;
QString user_files_dir;
jgUserInfo current_user;
std::vector<quint32> permission_bits;
dib_image background_image;
const QColor workspace_gradient_top(30, 30, 30);
const QColor workspace_gradient_bottom(40, 40, 90);

namespace {

// data_doc stays alive to the end of the process; this is its owner.
std::unique_ptr<ClarquentDoc> data_doc_owner;

// permission_bits copies this list in this order, each value once.
const quint32 permission_display_order[] = {0x1,   0x2,   0x4,   0x8,        0x10,
                                            0x20,  0x40,  0x80,  0x100,      0x200,
                                            0x400, 0x800, 0x80000000u, 0x1000};

} // namespace

QString settings_file_path()
{
    return app_dir + QStringLiteral("/mervik.ini");
}

QString user_files_folder()
{
    return user_files_dir.isEmpty() ? app_dir : user_files_dir;
}

QString password_file_path()
{
    return user_files_folder() + QStringLiteral("/pwor.dll");
}

int init_app_data()
{
    // The document first: it must never point at a connection that is gone.
    data_doc_owner = std::make_unique<ClarquentDoc>();
    data_doc = data_doc_owner.get();
    db_connection = std::make_unique<ado::connection>();
    data_doc->set_connection(db_connection.get());

    permission_bits.assign(std::begin(permission_display_order),
                           std::end(permission_display_order));

    // Whatever load_file reports, init_app_data still returns 1.
    dib_image::load_file(background_image, app_dir + QStringLiteral("/bk.jpg"));
    return 1;
}
