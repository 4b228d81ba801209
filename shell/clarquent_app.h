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
//  3. the data layer: create the globals, read the settings, connect (asking with the
//     connection dialog until it works or the user cancels), write the settings back, bring
//     the schema up to date;
//  4. on an empty user table, the first administrator (cancelled: the end);
//  5. the sign-in (cancelled: the end);
//  6. the main frame with the ribbon pruned by the signed-in user's permission word (in the
//     interface font), shown;
//  7. the hanzi table the environment names; when it cannot be loaded: "初始化汉字库失败!" under
//     "初始化失败" over the main window, which then goes.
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

    // Null before step 6, after a failed step 7 and after exit_instance.
    CMainFrame* main_frame() const { return m_frame.get(); }
    const app_environment& environment() const { return m_env; }

private:
    bool ensure_first_admin();

    app_environment m_env;
    std::unique_ptr<instance_lock> m_lock;
    std::unique_ptr<CMainFrame> m_frame;
};
