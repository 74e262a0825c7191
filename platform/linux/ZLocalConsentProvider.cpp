/*
 * Answers consent requests from a fixed outcome, which the registered factory reads from an
 * environment variable when it creates the provider. Unknown and NotNeeded both complete without
 * error and differ only in what the location query answers.
 */
#include "ZLocalConsentProvider.h"

#include "core/ZLog.h"

#include <cstdlib>

namespace
{
ZConsentProvider* MakeDefaultConsentProvider()
{
    const char* setting = std::getenv("ZORVANE_CONSENT_OUTCOME");
    return new ZLocalConsentProvider(setting ? ZLocalConsentProvider::ParseOutcome(setting)
                                             : ZLocalConsentProvider::Outcome::Unknown);
}

const bool sDefaultFactorySet = [] {
    ZConsentProvider::SetDefaultFactory(&MakeDefaultConsentProvider);
    return true;
}();
} // namespace

ZLocalConsentProvider::Outcome ZLocalConsentProvider::ParseOutcome(const std::string& text)
{
    if (text == "unknown")
        return Outcome::Unknown;
    if (text == "not_needed")
        return Outcome::NotNeeded;
    if (text == "error")
        return Outcome::Error;
    if (text == "never")
        return Outcome::Never;
    LogWarning("Consent: unknown outcome setting '" + text + "', using 'unknown'");
    return Outcome::Unknown;
}

void ZLocalConsentProvider::RequestConsentInfoUpdate(const std::string& publisherId, Completion completion)
{
    // The id is stored before the early return, so it is recorded even when the request never
    // completes.
    mPublisherId = publisherId;
    if (mOutcome == Outcome::Never || !completion)
        return;
    // The argument is the error flag, true for Outcome::Error alone.
    completion(mOutcome == Outcome::Error);
}
