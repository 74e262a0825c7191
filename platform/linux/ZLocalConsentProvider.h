// The consent service on Linux: nothing is asked over the network; the outcome is a setting.
// "unknown" (the default: the location cannot be told here, so consent is needed), "not_needed",
// "error", or "never" (the request never completes). The completion is called at once, on the
// calling thread; the controller queues it for the main thread.
#pragma once

#include "platform/ZConsentProvider.h"

#include <string>

class ZLocalConsentProvider : public ZConsentProvider
{
public:
    enum class Outcome
    {
        Unknown,
        NotNeeded,
        Error,
        Never,
    };

    explicit ZLocalConsentProvider(Outcome outcome = Outcome::Unknown) : mOutcome(outcome) {}

    // "unknown", "not_needed", "error", "never"; anything else is reported and reads as "unknown".
    static Outcome ParseOutcome(const std::string& text);

    void SetOutcome(Outcome outcome) { mOutcome = outcome; }
    Outcome GetOutcome() const { return mOutcome; }
    const std::string& GetLastPublisherId() const { return mPublisherId; }

    void RequestConsentInfoUpdate(const std::string& publisherId, Completion completion) override;
    bool IsRequestLocationInEeaOrUnknown() const override { return mOutcome != Outcome::NotNeeded; }

private:
    Outcome mOutcome;
    std::string mPublisherId;
};
