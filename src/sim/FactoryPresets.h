#pragma once

// The presets a unit leaves the factory with.

#include "unit/DeviceBlock.h"

// F01..F04 ("KTV1".."KTV4"); number 0..3, anything else gives F01.
DeviceBlock FactoryPresetBlock(int number);

// A user slot that was never stored into: not marked stored, named "Default".
DeviceBlock EmptyUserBlock();
