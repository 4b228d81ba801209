#pragma once

#include "movements/record_checks.h"

#include <vector>

class QWidget;

// Shows the steps of a dialog's checks in order through the message sink. True when the record
// may go: no refusal came and every question was answered Yes.
bool confirm_steps(const std::vector<check_step>& steps, QWidget* owner);
