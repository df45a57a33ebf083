#include "platform/engine/ui/Panel.h"
