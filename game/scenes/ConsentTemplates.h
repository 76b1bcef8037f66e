#pragma once

// Registers the consent popups' templates under the paths "GDPR Settings" names
// ("GDPR/InputBirthDate", "GDPR/DatePicker", "GDPR/DatePickerCell", "GDPR/GDPRTerms", "GDPR/GDPRTermsWeb").
// Scene builders that run the consent flow call it before the flow starts.
void RegisterConsentTemplates();
