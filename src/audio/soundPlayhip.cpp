#include "audio/soundPlayhip.h"
