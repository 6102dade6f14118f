// The opaque iteration cursor of the collections and of the file dialog's selection list.
#pragma once

struct FrameworkPosition;
using POSITION = FrameworkPosition*;
