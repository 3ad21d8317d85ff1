/*
 * Sends each button of an information panel to one address from Links; the result of Open is not
 * looked at.
 */
#include "menus/InfoPanel.h"

#include "menus/Links.h"

void InfoPanel::OnClickPrivacy() { Links::Open(Links::PrivacyPage()); }
void InfoPanel::OnClickDeveloper() { Links::Open(Links::DeveloperStorePage()); }
void InfoPanel::OnClickReview() { Links::Open(Links::AppStorePage()); }
void InfoPanel::OnClickOther() { Links::Open(Links::OtherAppPage()); }
void InfoPanel::OnClickTwitterButton() { Links::Open(Links::TwitterPage()); }
