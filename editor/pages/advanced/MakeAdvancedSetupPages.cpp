/*
 * Builds ten advanced setup pages and hands them to the caller, which owns them through the unique
 * pointers; each call makes a new set.
 */
#include "editor/pages/advanced/AdvancedPages.h"
#include "editor/pages/advanced/CAdvancedNetworkPage.h"
#include "editor/pages/advanced/CAliTextPage.h"
#include "editor/pages/advanced/CAniListsPage.h"

std::vector<std::unique_ptr<CAdvancedSetupPage>> MakeAdvancedSetupPages() {
    // The vector keeps the order of the calls below, from CAdvancedDiagPage first to CAliTextPage
    // last.
    std::vector<std::unique_ptr<CAdvancedSetupPage>> pages;
    pages.push_back(std::make_unique<CAdvancedDiagPage>());
    pages.push_back(std::make_unique<CAdvancedStatsPage>());
    pages.push_back(std::make_unique<CAdvancedMiscPage>());
    pages.push_back(std::make_unique<CAniListsPage>());
    pages.push_back(std::make_unique<CNetclockPage>());
    pages.push_back(std::make_unique<CAdvancedQelCadPage>());
    pages.push_back(std::make_unique<CAdvancedNetworkPage>());
    pages.push_back(std::make_unique<CAliSettingsPage>());
    pages.push_back(std::make_unique<CAliConfigPage>());
    pages.push_back(std::make_unique<CAliTextPage>());
    return pages;
}
