#pragma once
// The objects right below a path, as another program's introspection data
// (XML it wrote) names them.
#include <string>
#include <vector>

namespace gp::terminals {

// The `name` attributes of the <node> elements inside the root of
// introspection XML, each one element of an object path (letters, digits,
// "_"); any other name is left out.
std::vector<std::string> childNodeNames(const std::string& xml);

}  // namespace gp::terminals
