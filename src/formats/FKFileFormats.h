#pragma once

class UserDefaults;

// How the file formats write and read dates and amounts (see CImporterExporter).
struct FKFileFormats {
    int dateFormat = 1;
    int numberFormat = 0;

    // The user defaults "dateFormat" and "numberFormat".
    static FKFileFormats fromUserDefaults(const UserDefaults& defaults);
};
