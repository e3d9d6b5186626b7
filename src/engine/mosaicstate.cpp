#include "engine/mosaicstate.h"
