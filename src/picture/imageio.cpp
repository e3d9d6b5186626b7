#include "picture/imageio.h"
