#pragma once

#include "shell/app_environment.h"

#include <memory>

class CMainFrame;
class instance_lock;

// The application object: start-up and shut-down of the program.
//
// init_instance() runs the start-up in this order, and returns false (end the program) at the
// first step that fails:
//  1. the single-instance lock; when another instance holds it: "本软件已经运行了." under
//     "启动失败", before any other file is touched;
//  2. app_dir from the environment, laid out first when the environment says so (first_start.h);
//     a folder that cannot be laid out is named with why, under "启动失败"; the folder of the
//     account's own files is made;
//  3. the hanzi table the environment names; when it cannot be loaded: "初始化汉字库失败!"
//     naming the file and why, under "初始化失败";
//  4. the data layer: create the globals, read the settings, connect (asking with the
//     connection dialog until it works or the user cancels; a file book that this user cannot
//     write, or that a full disk keeps from opening, is named with why instead), write the
//     settings back, bring the schema up to date;
//  5. on an empty user table, the first administrator (cancelled: the end);
//  6. the sign-in (cancelled: the end);
//  7. the main frame with the ribbon pruned by the signed-in user's permission word (in the
//     interface font), shown.
// Every dialog runs through the modal runner and every message through the message sink.
class ClarquentApp {
public:
    explicit ClarquentApp(app_environment env);
    ~ClarquentApp();
    ClarquentApp(const ClarquentApp&) = delete;
    ClarquentApp& operator=(const ClarquentApp&) = delete;

    bool init_instance();
    // After every end of start-up and at the normal exit: closes the main frame and releases
    // the single-instance lock. Returns the exit code.
    int exit_instance();

    // Null before step 7 and after exit_instance.
    CMainFrame* main_frame() const { return m_frame.get(); }
    const app_environment& environment() const { return m_env; }

private:
    bool ensure_first_admin();
    bool load_installed_hanzi_table();

    app_environment m_env;
    std::unique_ptr<instance_lock> m_lock;
    std::unique_ptr<CMainFrame> m_frame;
};
