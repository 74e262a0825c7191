// The ad-consent state: asks the consent service once at start-up whether the user's location needs
// consent, keeps the user's answer in the user defaults ("consent", "consent_query",
// "consent_prev_query") and switches analytics collection with it. Its fields change only on the
// main thread: the service's completion is handed over through the task list.
#pragma once

#include <string>

class ZConsentProvider;

class ZGDPRController
{
public:
    static ZGDPRController* Instance();
    // The one the engine uses is Instance(); scripts may make others (their statics act on Instance()).
    ZGDPRController() = default;

    void LoadStoredConsent();
    void RequestConsentInfo(const std::string& publisherId);
    // The service's answer, on the main thread.
    void OnConsentInfoUpdated(bool error);

    // The script-visible operations.
    bool NeedAskGDPRConsent() const { return !mConsentKnown; }
    bool HaveGDPRConsent() const { return mConsentGiven; }
    void SetConsent(bool consent, bool save, const std::string& queryResult);
    const std::string& GetQueryConsentResult() const { return mLatestQueryResult; }
    const std::string& GetStoredConsentQueryResult() const { return mStoredQueryResult; }
    bool CanWithdrawConsent() const;
    bool WithdrawConsent();

    // Borrowed; null goes back to the platform's own provider. For tests.
    void SetProvider(ZConsentProvider* provider) { mProvider = provider; }
    // Back to the state of a fresh launch. For tests.
    void ResetForTesting();

private:
    ZConsentProvider* Provider();

    bool mConsentGiven = false;
    std::string mStoredQueryResult = "UNKNOWN";
    bool mConsentKnown = false;
    std::string mLatestQueryResult = "UNKNOWN";
    ZConsentProvider* mProvider = nullptr;
};
