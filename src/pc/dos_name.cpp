// DOS names and path resolution on drive C:.
#include "pc/dos_name.h"

#include <algorithm>
#include <vector>

#include "pc/ascii.h"
#include "pc/cp437.h"
#include "pc/error.h"

namespace vt3 {

// Folds names to upper-cased 8.3 form and walks DOS paths down to a directory and a leaf. A path
// given to resolveFile passes through resolveName to resolvePath, and its leaf is then folded with
// `cut` set. foldName and hostNameToCp437 report a bad name as nullopt, while the path functions
// throw through driveFailure.
bool refusedInName(unsigned char c, bool wildcards) {
    if (c < 32) return true;
    if (wildcards && (c == '*' || c == '?')) return false;
    static const std::string refused = " \"*+,/:;<=>?[\\]|";
    return refused.find(static_cast<char>(c)) != std::string::npos;
}

std::optional<DosName> foldName(const std::string& raw, bool cut, bool wildcards) {
    const std::size_t dot = raw.find('.');
    DosName n;
    n.name = raw.substr(0, dot);
    if (dot != std::string::npos) n.ext = raw.substr(dot + 1);
    // The split is at the first dot, so in A.B.C the extension would be "B.C", and its dot refuses
    // the name. A leading dot leaves no name and is refused too.
    if (n.name.empty() || n.ext.find('.') != std::string::npos) return std::nullopt;
    if (dot != std::string::npos && n.ext.empty() && !cut) return std::nullopt;
    // Checked before the cut, so a refused byte past the eighth character still fails the name.
    for (unsigned char c : raw) {
        if (c != '.' && refusedInName(c, wildcards)) return std::nullopt;
    }
    if (n.name.size() > 8 || n.ext.size() > 3) {
        if (!cut) return std::nullopt;
        // LONGFILENAME.TEXT becomes LONGFILE.TEX. The min keeps resize from padding a shorter part
        // with zero bytes.
        n.name.resize(std::min<std::size_t>(n.name.size(), 8));
        n.ext.resize(std::min<std::size_t>(n.ext.size(), 3));
    }
    for (char& c : n.name) c = upperAscii(c);
    for (char& c : n.ext) c = upperAscii(c);
    return n;
}

std::optional<std::string> hostNameToCp437(const std::string& text) {
    std::string out;
    for (std::size_t pos = 0; pos < text.size();) {
        const int code = unicodeToCp437(decodeUtf8(text, pos));
        if (code < 0) return std::nullopt;
        out += static_cast<char>(code);
    }
    return out;
}

std::string hostName(const DosName& name) { return cp437ToUtf8(lowerAscii(name.full())); }

void driveFailure(const char* message, const std::filesystem::path& hostPath,
                  const std::string& reason) {
    throw RuntimeError(message, hostPath.string(), reason);
}

DosPath resolvePath(const std::string& dosPath) {
    std::string path = dosPath;
    // Only the drive letter goes: "C:SPEED.DAT" still starts in VT3, the default of DosPath, while
    // "C:\SPEED.DAT" starts in the root.
    if (path.size() >= 2 && path[1] == ':') {
        if (upperAscii(path[0]) != 'C') driveFailure("Path not found");
        path.erase(0, 2);
    }
    DosPath r;
    std::size_t start = 0;
    if (!path.empty() && (path[0] == '\\' || path[0] == '/')) {
        r.where = DosDir::Root;
        start = 1;
    }
    std::vector<std::string> parts;
    std::string part;
    // Runs one step past the end to push the last component. A trailing separator thus pushes an
    // empty one, and "C:\VT3\" ends in VT3 with an empty leaf.
    for (std::size_t i = start; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '\\' || path[i] == '/') {
            parts.push_back(part);
            part.clear();
        } else {
            part += path[i];
        }
    }
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::string& p = parts[i];
        const bool last = i + 1 == parts.size();
        if (p == ".") continue;
        if (p == "..") {
            if (r.where == DosDir::Root) driveFailure("Path not found");
            r.where = DosDir::Root;
            continue;
        }
        // The last component is never entered: "C:\VT3" gives the root with leaf "VT3", which
        // resolveFile answers with an access error.
        if (last) {
            r.leaf = p;
            break;
        }
        if (p.empty()) driveFailure("Path not found");
        const auto name = foldName(p, true);
        if (!name) driveFailure("Bad file name");
        // VT3 is entered only from the root, so "VT3\SPEED.DAT" without a leading separator fails.
        if (r.where == DosDir::Root && name->full() == "VT3")
            r.where = DosDir::Vt3;
        else
            driveFailure("Path not found");
    }
    return r;
}

NamedFile resolveName(const std::string& dosPath, const char* directoryError) {
    const DosPath r = resolvePath(dosPath);
    if (r.leaf.empty()) driveFailure(directoryError);
    const auto name = foldName(r.leaf, true);
    if (!name) driveFailure("Bad file name");
    return {r.where, *name};
}

DosName resolveFile(const std::string& dosPath) {
    const NamedFile f = resolveName(dosPath, "File not found");
    // The root holds only the directory VT3.
    if (f.where == DosDir::Root)
        driveFailure(f.name.full() == "VT3" ? "Path/File access error" : "File not found");
    return f.name;
}

}  // namespace vt3
