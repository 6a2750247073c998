// Every public header of the platform layer: what a host includes for the whole layer (its flat calls,
// the framework's classes and the host extras).
#pragma once

#include <platform/Archive.h>
#include <platform/CString.h>
#include <platform/DC.h>
#include <platform/Display.h>
#include <platform/Exception.h>
#include <platform/Export.h>
#include <platform/File.h>
#include <platform/FileDialog.h>
#include <platform/Gdi.h>
#include <platform/GdiObjects.h>
#include <platform/Geometry.h>
#include <platform/Icons.h>
#include <platform/ImageList.h>
#include <platform/LastError.h>
#include <platform/MessageBox.h>
#include <platform/Messages.h>
#include <platform/Module.h>
#include <platform/ModuleLoader.h>
#include <platform/Object.h>
#include <platform/Profile.h>
#include <platform/RectTracker.h>
#include <platform/Resources.h>
#include <platform/Timers.h>
#include <platform/ToolTip.h>
#include <platform/WinTypes.h>
#include <platform/Window.h>
#include <platform/Wnd.h>
