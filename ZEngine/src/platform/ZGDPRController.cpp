/*
 * Tracks two things side by side: the user's consent answer and the location service's latest
 * verdict, each in memory and in the user defaults. LoadStoredConsent restores both;
 * RequestConsentInfo starts a query whose answer comes back through a queued task to
 * OnConsentInfoUpdated, which refreshes the verdict. SetConsent records an answer and switches
 * analytics collection, and WithdrawConsent goes through it as well.
 */
#include "platform/ZGDPRController.h"

#include "core/ZTaskManager.h"
#include "platform/ZAnalyticsClient.h"
#include "platform/ZConsentProvider.h"
#include "platform/ZSystemLog.h"
#include "platform/ZUserDefaults.h"

#include <memory>

ZGDPRController* ZGDPRController::Instance()
{
    static ZGDPRController* instance = new ZGDPRController();
    return instance;
}

ZConsentProvider* ZGDPRController::Provider()
{
    if (mProvider)
        return mProvider;
    // Made on the first call that finds no provider set; later calls return the same result, even
    // if it was null because no factory existed yet.
    static std::unique_ptr<ZConsentProvider> own(ZConsentProvider::CreateDefault());
    return own.get();
}

void ZGDPRController::ResetForTesting()
{
    // mProvider and the stored user defaults are left as they are.
    mConsentGiven = false;
    mStoredQueryResult = "UNKNOWN";
    mConsentKnown = false;
    mLatestQueryResult = "UNKNOWN";
}

void ZGDPRController::LoadStoredConsent()
{
    if (HasUserDefault("consent"))
    {
        const std::string answer = GetUserDefaultString("consent", "na");
        mConsentGiven = answer == "true";
        mStoredQueryResult = GetUserDefaultString("consent_query", "UNKNOWN");
        // A stored "na" counts as not answered, so NeedAskGDPRConsent returns true.
        mConsentKnown = answer != "na";
    }
    if (HasUserDefault("consent_prev_query"))
        mLatestQueryResult = GetUserDefaultString("consent_prev_query", "UNKNOWN");
}

void ZGDPRController::RequestConsentInfo(const std::string& publisherId)
{
    ZConsentProvider* provider = Provider();
    if (!provider)
        return;
    // The completion may run on another thread: only queue a task there; the task list runs it on
    // the main thread at the next update.
    provider->RequestConsentInfoUpdate(publisherId, [](bool error) {
        ZTaskManager::Instance().Add(std::make_shared<ZTask>(
            [error](ZTask* task) {
                task->Finish();
                // Reports to the shared instance, whichever object made the request.
                ZGDPRController::Instance()->OnConsentInfoUpdated(error);
            },
            0));
    });
}

void ZGDPRController::OnConsentInfoUpdated(bool error)
{
    if (error)
    {
        SystemLog("Consent: Failed to update consent info");
        // Not written to the defaults, so the last successful verdict survives there for the next
        // launch.
        mLatestQueryResult = "ERROR";
        return;
    }
    ZConsentProvider* provider = Provider();
    // A missing provider counts as an unknown location, which asks for consent.
    if (!provider || provider->IsRequestLocationInEeaOrUnknown())
    {
        SystemLog("Consent: User is in EEA or unknown, consent needed!");
        mLatestQueryResult = "CONSENT_NEEDED";
    }
    else
    {
        SystemLog("Consent: User consent is not needed!");
        mLatestQueryResult = "CONSENT_NOT_NEEDED";
    }
    SetUserDefaultString("consent_prev_query", mLatestQueryResult);
}

void ZGDPRController::SetConsent(bool consent, bool save, const std::string& queryResult)
{
    const std::string text = consent ? "true" : "false";
    if (save)
    {
        const bool stored = HasUserDefault("consent");
        // Repeating the stored answer writes nothing, so the stored query result stays the one
        // saved with it.
        if (!stored || GetUserDefaultString("consent", "na") != text)
        {
            SetUserDefaultString("consent", text);
            SetUserDefaultString("consent_query", queryResult);
        }
    }
    mConsentGiven = consent;
    mStoredQueryResult = queryResult;
    mConsentKnown = true;
    if (ZAnalyticsClient* analytics = GetAnalyticsClient())
        analytics->SetCollectionEnabled(consent);
}

bool ZGDPRController::CanWithdrawConsent() const
{
    return mConsentKnown && mConsentGiven && mStoredQueryResult == "CONSENT_NEEDED";
}

bool ZGDPRController::WithdrawConsent()
{
    if (!CanWithdrawConsent())
        return false;
    SetConsent(false, true, "CONSENT_NEEDED");
    return true;
}
