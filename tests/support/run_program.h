// Runs a program of ours as a user would from a shell, with its output captured.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

struct ProgramRun {
    int exit_code = -1;
    std::string out;
    std::string err;
};

inline std::string shell_quoted(const std::string& text) {
    std::string result = "'";
    for (char c : text) result += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return result + "'";
}

inline std::vector<uint8_t> read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::string read_text(const std::string& path) {
    std::vector<uint8_t> bytes = read_file(path);
    return {bytes.begin(), bytes.end()};
}

// Standard output and error pass through the files out_path and err_path, which are left
// behind; standard input comes from in_path when one is given.
inline ProgramRun run_program(const std::string& program, const std::vector<std::string>& arguments,
                              const std::string& out_path, const std::string& err_path,
                              const std::string& in_path = "") {
    std::string command = shell_quoted(program);
    // Appended piece by piece: g++ 12 misreports `"literal" + std::string&&` under -Werror=restrict.
    for (const std::string& argument : arguments) {
        command += ' ';
        command += shell_quoted(argument);
    }
    command += " >";
    command += shell_quoted(out_path);
    command += " 2>";
    command += shell_quoted(err_path);
    if (!in_path.empty()) {
        command += " <";
        command += shell_quoted(in_path);
    }
    ProgramRun run;
    const int status = std::system(command.c_str());
    if (WIFEXITED(status)) run.exit_code = WEXITSTATUS(status);
    run.out = read_text(out_path);
    run.err = read_text(err_path);
    return run;
}
