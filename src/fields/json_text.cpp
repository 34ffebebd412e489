#include "fields/json_text.h"

#include <cstdio>
#include <map>
#include <memory>

#include "fields/config_toml.h"

namespace px3::fields {
namespace {

// The sections of the text as a tree of JSON objects.
struct Node {
  std::map<std::string, std::unique_ptr<Node>> children;  // sorted as toml++ sorts them
  const Field* field = nullptr;
};

void Indent(std::string& out, int depth) { out.append(static_cast<std::size_t>(depth) * 2, ' '); }

std::string FieldSchema(const Field& f) {
  const std::string raw =
      "{\"type\": \"object\", \"properties\": {\"brut\": {}}, \"required\": [\"brut\"], "
      "\"additionalProperties\": false, \"description\": "
      "\"une valeur que les écrans ne donnent pas, reprise telle quelle\"}";
  return "{\"description\": " + QuotedText(f.label + " : " + f.accepted) + ", \"anyOf\": [" +
         f.schema + ", " + raw + "]}";
}

void WriteNode(const Node& node, int depth, std::string& out) {
  out += "{\n";
  Indent(out, depth + 1);
  out += "\"type\": \"object\",\n";
  Indent(out, depth + 1);
  out += "\"additionalProperties\": false,\n";
  Indent(out, depth + 1);
  out += "\"properties\": {";
  bool first = true;
  for (const auto& [name, child] : node.children) {
    out += first ? "\n" : ",\n";
    first = false;
    Indent(out, depth + 2);
    out += QuotedText(name) + ": ";
    if (child->field != nullptr)
      out += FieldSchema(*child->field);
    else
      WriteNode(*child, depth + 2, out);
  }
  out += "\n";
  Indent(out, depth + 1);
  out += "}\n";
  Indent(out, depth);
  out += "}";
}

}  // namespace

std::string JsonValue(const FieldValue& value) {
  std::string inner;
  switch (value.kind) {
    case FieldValue::kText: inner = QuotedText(value.text); break;
    case FieldValue::kNumber: inner = value.text; break;
    case FieldValue::kList:
      inner = "[";
      for (std::size_t i = 0; i < value.items.size(); ++i)
        inner += (i == 0 ? "" : ", ") + JsonValue(value.items[i]);
      inner += "]";
      break;
  }
  return value.raw ? "{\"brut\": " + inner + "}" : inner;
}

std::string FieldsJson(const std::vector<const Field*>& fields, const RadioConfig& config) {
  std::string out = "{";
  for (std::size_t i = 0; i < fields.size(); ++i)
    out += std::string(i == 0 ? "\n" : ",\n") + "  " + QuotedText(fields[i]->key) + ": " +
           JsonValue(fields[i]->get(config));
  return out + (fields.empty() ? "}\n" : "\n}\n");
}

std::string ConfigurationSchema(std::string_view version) {
  Node root;
  for (const Field& f : Catalogue()) {
    Node* node = &root;
    std::string_view key = f.key;
    for (std::size_t dot = key.find('.'); dot != std::string_view::npos; dot = key.find('.')) {
      auto& child = node->children[std::string(key.substr(0, dot))];
      if (!child) child = std::make_unique<Node>();
      node = child.get();
      key.remove_prefix(dot + 1);
    }
    auto& leaf = node->children[std::string(key)];
    leaf = std::make_unique<Node>();
    leaf->field = &f;
  }
  std::string out = "{\n  \"$schema\": \"http://json-schema.org/draft-04/schema#\",\n";
  out += "  \"title\": " + QuotedText("Configuration de poste px3 " + std::string(version)) + ",\n";
  out += "  \"description\": " +
         QuotedText("Le texte de px3 export et px3 import ; une clé absente garde la valeur de la "
                    "configuration d'usine.") +
         ",\n";
  out += "  \"type\": \"object\",\n  \"additionalProperties\": false,\n  \"properties\": {\n";
  for (const auto& [name, child] : root.children) {
    out += "    " + QuotedText(name) + ": ";
    WriteNode(*child, 2, out);
    out += ",\n";
  }
  out += "    " + QuotedText(std::string(kUnownedSection)) +
         ": {\n      \"description\": " +
         QuotedText("Octets dont des bits n'appartiennent à aucun champ : index de l'octet = sa "
                    "valeur (seuls ces bits comptent)") +
         ",\n      \"type\": \"object\",\n      \"additionalProperties\": false,\n"
         "      \"patternProperties\": {\"^0x[0-9A-F]{3}$\": "
         "{\"type\": \"integer\", \"minimum\": 0, \"maximum\": 255}}\n    }\n";
  out += "  }\n}\n";
  return out;
}

}  // namespace px3::fields
