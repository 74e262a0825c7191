// Device profiles as the shell reads them, with the metrics and insets computed from one that loads.
#include "linux/ZDeviceProfile.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    zfuzz::Quiet quiet;
    ZDeviceProfile profile;
    if (!profile.LoadFromText(zfuzz::AsText(data, size), "input.json"))
        return 0;
    const ZScreenMetrics metrics = profile.ComputeMetrics();
    (void)profile.SafeAreaInsetsPixels(metrics);
    return 0;
}
