#include "core/dialogs.h"
