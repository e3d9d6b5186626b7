#include "bricklink/bricklinkdata.h"
