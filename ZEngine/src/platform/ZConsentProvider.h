// The ad-consent service: asked once whether the user's request location needs consent. The
// completion may come on a queue of its own; ZGDPRController hands it to the main thread.
#pragma once

#include <functional>
#include <string>

class ZConsentProvider
{
public:
    // `error` true when the request failed.
    using Completion = std::function<void(bool error)>;

    virtual ~ZConsentProvider() = default;

    virtual void RequestConsentInfoUpdate(const std::string& publisherId, Completion completion) = 0;
    // After a successful request: the location is in the EEA or cannot be told.
    virtual bool IsRequestLocationInEeaOrUnknown() const = 0;

    // The platform's own provider, made by the factory the platform shell sets from a static initialiser;
    // null while none is set.
    static ZConsentProvider* CreateDefault();
    static void SetDefaultFactory(ZConsentProvider* (*factory)());
};
