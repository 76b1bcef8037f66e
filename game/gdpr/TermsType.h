/*
 * Names the legal texts by which paths and titles are chosen.
 */
#pragma once

namespace TillowPackage::GDPR {

enum class TermsType { TermsOfUse = 0, PrivacyPolicy = 1, OpensourceLicense = 2 };

}  // namespace TillowPackage::GDPR
