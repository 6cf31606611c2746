#include "map/MapModel.h"
