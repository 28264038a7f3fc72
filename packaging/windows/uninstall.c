/* Uninstall.exe, which the installer puts beside tunewell.exe and the uninstall entry names.
 *
 * NSIS's own uninstaller, started from the folder it removes, copies itself to the temporary
 * folder, starts the copy and ends at once with 0, so that whoever started it (Settings, a
 * deployment tool, a script) learns nothing and does not wait. This program does what NSIS's
 * does, but waits: it copies NSIS's uninstaller (Uninstall.dat, beside it) to the temporary
 * folder, runs the copy on this folder (_?=, which makes NSIS run where it is) with the same
 * arguments, with administrator rights when the folder's install is for all users, waits for it
 * and ends with its code: 0 removed, 1 cancelled, 2 refused (Tunewell running) or failed.
 * Windows renames a running program but does not delete it: once the rest has gone, this
 * program moves itself out to the temporary folder, and the folder is removed. */

#include <windows.h>

#include <shellapi.h>
#include <shlobj.h>
#include <wchar.h>

#define NAME L"Tunewell"
#define UNINSTALL_KEY L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tunewell"
#define LEFTOVER L"~tunewell-uninstall-"

/* The folder an uninstall entry names, or "" (HKLM or HKCU). */
static void EntryFolder(HKEY hive, wchar_t* out, DWORD size) {
    DWORD bytes = size * sizeof(wchar_t);
    out[0] = L'\0';
    if (RegGetValueW(hive, UNINSTALL_KEY, L"InstallLocation", RRF_RT_REG_SZ, NULL, out, &bytes) != ERROR_SUCCESS)
        out[0] = L'\0';
}

/* Removes what earlier runs left in the temporary folder: copies of NSIS's uninstaller, and
 * Uninstall.exe files moved out of removed folders. */
static void SweepLeftovers(const wchar_t* temp) {
    wchar_t pattern[MAX_PATH + 64], file[MAX_PATH + 64];
    WIN32_FIND_DATAW found;
    swprintf(pattern, MAX_PATH + 64, L"%ls" LEFTOVER L"*.exe", temp);
    HANDLE search = FindFirstFileW(pattern, &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        swprintf(file, MAX_PATH + 64, L"%ls%ls", temp, found.cFileName);
        DeleteFileW(file);
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

/* Whether the arguments hold OPTION as a word of its own, as NSIS reads /S. */
static BOOL HasOption(const wchar_t* arguments, const wchar_t* option) {
    const size_t length = wcslen(option);
    for (const wchar_t* at = wcsstr(arguments, option); at; at = wcsstr(at + 1, option))
        if ((at == arguments || at[-1] == L' ') && (at[length] == L'\0' || at[length] == L' ')) return TRUE;
    return FALSE;
}

static int Fail(BOOL silent, const wchar_t* text) {
    if (!silent) MessageBoxW(NULL, text, NAME L" Uninstall", MB_OK | MB_ICONSTOP);
    return 2;
}

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE previous, PWSTR arguments, int show) {
    (void)instance;
    (void)previous;
    (void)show;
    wchar_t self[MAX_PATH], folder[MAX_PATH], data[MAX_PATH + 16], temp[MAX_PATH], copy[MAX_PATH + 64];
    if (!GetModuleFileNameW(NULL, self, MAX_PATH) || GetLastError() == ERROR_INSUFFICIENT_BUFFER) return 2;
    wcscpy(folder, self);
    *wcsrchr(folder, L'\\') = L'\0';
    const BOOL silent = HasOption(arguments, L"/S");
    swprintf(data, MAX_PATH + 16, L"%ls\\Uninstall.dat", folder);
    if (GetFileAttributesW(data) == INVALID_FILE_ATTRIBUTES)
        return Fail(silent, L"Uninstall.dat, which removes " NAME L", is missing from this folder.");

    if (!GetTempPathW(MAX_PATH, temp)) return Fail(silent, L"There is no temporary folder to run from.");
    SweepLeftovers(temp);
    swprintf(copy, MAX_PATH + 64, L"%ls" LEFTOVER L"%lu-un.exe", temp, GetCurrentProcessId());
    if (!CopyFileW(data, copy, FALSE))
        return Fail(silent, L"Uninstall.dat could not be copied to the temporary folder.");

    /* The arguments as given, then the folder; NSIS reads _?= last and unquoted. */
    static wchar_t parameters[32768];
    swprintf(parameters, 32768, L"%ls _?=%ls", arguments, folder);

    /* For all users, removing needs administrator rights: Windows asks for them. */
    wchar_t machine[MAX_PATH], user[MAX_PATH];
    EntryFolder(HKEY_LOCAL_MACHINE, machine, MAX_PATH);
    EntryFolder(HKEY_CURRENT_USER, user, MAX_PATH);
    const BOOL elevate = !IsUserAnAdmin() && lstrcmpiW(machine, folder) == 0 && lstrcmpiW(user, folder) != 0;

    SHELLEXECUTEINFOW run = {0};
    run.cbSize = sizeof run;
    run.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
    run.lpVerb = elevate ? L"runas" : L"open";
    run.lpFile = copy;
    run.lpParameters = parameters;
    run.nShow = SW_SHOWNORMAL;
    DWORD status = 2;
    if (!ShellExecuteExW(&run) || !run.hProcess) {
        /* Declined elevation: cancelled. */
        status = GetLastError() == ERROR_CANCELLED ? 1 : 2;
    } else {
        WaitForSingleObject(run.hProcess, INFINITE);
        GetExitCodeProcess(run.hProcess, &status);
        CloseHandle(run.hProcess);
    }
    DeleteFileW(copy);

    wchar_t program[MAX_PATH + 16];
    swprintf(program, MAX_PATH + 16, L"%ls\\tunewell.exe", folder);
    if (status == 0 && GetFileAttributesW(program) == INVALID_FILE_ATTRIBUTES) {
        wchar_t moved[MAX_PATH + 64];
        swprintf(moved, MAX_PATH + 64, L"%ls" LEFTOVER L"%lu.exe", temp, GetCurrentProcessId());
        if (MoveFileExW(self, moved, MOVEFILE_REPLACE_EXISTING)) {
            /* Needs administrator rights; otherwise the next uninstall sweeps it away. */
            MoveFileExW(moved, NULL, MOVEFILE_DELAY_UNTIL_REBOOT);
            RemoveDirectoryW(folder);
        } else {
            /* The temporary folder is on another drive. */
            MoveFileExW(self, NULL, MOVEFILE_DELAY_UNTIL_REBOOT);
            MoveFileExW(folder, NULL, MOVEFILE_DELAY_UNTIL_REBOOT);
        }
    }
    return (int)status;
}
