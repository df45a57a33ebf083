#include "audio/MUvingSound.h"
