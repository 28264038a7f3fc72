/*
 * Supplies the Windows side of the start: console output, the error box and the check for a
 * platform plug-in. The list of plug-ins linked into the program serves twice, for the names the
 * help prints and for the test DisplayStartGuard makes before Qt starts.
 */
#include "app/platform.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPluginLoader>
#include <QStaticPlugin>
#include <QString>
#include <QStringList>

#include <windows.h>

#include <cstdio>
#include <cstdlib>

#include "app/version.h"

namespace tunewell {
namespace {

// The first call only measures, the second converts into a buffer of that size. As the source
// length is passed explicitly, the count includes no terminating null.
std::wstring Wide(const std::string& text) {
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
    return wide;
}

// A stream the parent redirected (to a file or a pipe) is kept: only one that leads nowhere
// is pointed at the console.
void ReopenOnConsole(DWORD handle, FILE* stream, const char* mode) {
    if (GetFileType(GetStdHandle(handle)) == FILE_TYPE_UNKNOWN && std::freopen("CONOUT$", mode, stream))
        std::setvbuf(stream, nullptr, _IONBF, 0);
}

// The names the platform plug-ins built into the program answer to ("windows", ...).
QStringList PlatformPluginKeys() {
    QStringList keys;
    for (const QStaticPlugin& plugin : QPluginLoader::staticPlugins()) {
        const QJsonObject meta = plugin.metaData();
        // Matching by prefix accepts whatever follows the interface's name, such as a version.
        // Static plug-ins of other kinds are skipped.
        if (!meta.value(QLatin1String("IID"))
                 .toString()
                 .startsWith(QLatin1String("org.qt-project.Qt.QPA.QPlatformIntegrationFactoryInterface")))
            continue;
        for (const QJsonValue key :
             meta.value(QLatin1String("MetaData")).toObject().value(QLatin1String("Keys")).toArray())
            keys << key.toString();
    }
    return keys;
}

}  // namespace

CommandLineConventions CommandLineConventionsHere() {
    // The plug-ins built into the program, in the order they were linked.
    std::string platforms;
    for (const QString& key : PlatformPluginKeys()) {
        if (!platforms.empty()) platforms += ", ";
        platforms += key.toStdString();
    }
    return {.x11 = false, .slashHelp = true, .platforms = platforms};
}

void AttachParentConsole() {
    // Fails when the parent has no console; the streams then stay as they are. It must run before
    // Answer prints.
    if (!AttachConsole(ATTACH_PARENT_PROCESS)) return;
    ReopenOnConsole(STD_OUTPUT_HANDLE, stdout, "w");
    ReopenOnConsole(STD_ERROR_HANDLE, stderr, "w");
}

// Never null here, so the guard checks the plug-in list even when nobody named a platform.
const char* RequestedPlatform() {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    return platform ? platform : "windows";
}

bool PlatformPluginPresent(std::string_view platform) {
    const QStringList keys = PlatformPluginKeys();
    // For "direct2d:x;windows" the names tried are "direct2d" and "windows"; one match is enough,
    // in any letter case.
    for (const QString& entry : QString::fromUtf8(platform).split(u';', Qt::SkipEmptyParts))
        if (keys.contains(entry.section(u':', 0, 0), Qt::CaseInsensitive)) return true;
    return false;
}

void ShowErrorBox(const std::string& line) {
    // Blocks until the user closes the box.
    MessageBoxW(nullptr, Wide(AsSentence(line)).c_str(), Wide(kAppName).c_str(),
                MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
}

}  // namespace tunewell
