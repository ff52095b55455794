/*
 * Reads and writes the choice through UserProgress and forwards it to the kit; the default of -1
 * keeps an absent choice apart from a stored 0, which means withdrawn.
 */
#include "publisher/PrivacyConsent.h"
#include "progression/UserProgress.h"
#include "publisher/OrvexApp.h"

std::optional<bool> PrivacyConsent::Stored() {
    const int v = UserProgress::Instance().GetInt(kKey, -1);
    if (v < 0) return std::nullopt;
    return v > 0;
}

void PrivacyConsent::Choose(bool given) {
    UserProgress& store = UserProgress::Instance();
    store.SetInt(kKey, given ? 1 : 0);
    store.SaveToDisk();
    OrvexApp::Kit().SetConsent(given);
}

void PrivacyConsent::PassStored() {
    if (std::optional<bool> given = Stored()) OrvexApp::Kit().SetConsent(*given);
}
