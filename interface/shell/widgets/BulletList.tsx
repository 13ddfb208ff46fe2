export function BulletList({ items }: { items?: string[] | null }) {
  if (!items || items.length === 0) return <p className="muted">暂无真实分析内容</p>;
  return (
    <ul className="bullet-list">
      {items.map((text, index) => (
        <li key={index}>{text}</li>
      ))}
    </ul>
  );
}
