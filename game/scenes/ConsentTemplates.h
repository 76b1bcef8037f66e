#pragma once

// Registers the consent popups' templates under the paths "GDPR Settings" names
// ("GDPR/InputBirthDate", "GDPR/DatePicker", "GDPR/DatePickerCell", "GDPR/GDPRTerms", "GDPR/GDPRTermsWeb"),
// and the terms viewers their links open ("GDPR/Terms", "GDPR/TermsWeb").
// Scene builders that run the consent flow call it before the flow starts.
void RegisterConsentTemplates();
