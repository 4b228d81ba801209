#pragma once

// The digest lives with the data layer so that every screen can reach it.
#include "data/password_digest.h"
