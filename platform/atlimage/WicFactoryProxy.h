// The system codecs' factory as windowscodecs.dll exports it, made without COM's class registry.
#pragma once
#include <windows.h>

#include <wincodec.h>

extern "C" HRESULT WINAPI WICCreateImagingFactory_Proxy(UINT uSDKVersion,
                                                        IWICImagingFactory** ppFactory);
